#pragma once

#include "datastorage/pixel/Channel.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace Nurvo::DataStorage {

// The set of channel ids an image has. Besides the presence flags it keeps the count and the
// lowest and highest present id (0 when empty) current on every change, so that walks can start
// and stop early. Ids outside 0 to 24 are never members: adding or removing one does nothing.
class ChannelSet
{
public:
    // Visits the present ids in increasing order; the end position is id 25.
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Channel;
        using difference_type = int;
        using pointer = const Channel*;
        using reference = Channel;

        // Positioned on the first present id at or above start.
        const_iterator(const ChannelSet& set, int start);

        Channel operator*() const { return Channel(m_id); }
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& o) const { return m_id == o.m_id && m_set == o.m_set; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

        // Stays on the current id when present, else moves to the next present one (or 25).
        void skip();

    private:
        const ChannelSet* m_set;
        int m_id;
    };

    ChannelSet();
    // count ids follow as Channel arguments; they are added in the given order.
    explicit ChannelSet(unsigned count, ...);
    ChannelSet(std::initializer_list<Channel> ids);
    // A lone id would otherwise be taken as the count of the variadic form.
    ChannelSet(Channel) = delete;

    static ChannelSet standardChannels(ColorSpace space, bool alpha);

    void clear();
    void addChannel(Channel id);
    void removeChannel(Channel id);
    void set_front();
    void set_back();

    bool contains(Channel id) const { return unsigned(id) < unsigned(ChannelIdCount) && m_present[id]; }
    unsigned count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Lowest and highest present id, 0 for an empty set.
    Channel first() const { return Channel(m_first); }
    Channel last() const { return Channel(m_last); }

    // The space whose colour channels are all present while no other colour channel is;
    // ids 13 to 24 do not count.
    ColorSpace colorSpace() const;
    // As colorSpace(), but some of the space's colour channels suffice.
    ColorSpace incompleteColorSpace() const;

    ChannelSet filter(ChannelFilter f) const;

    ChannelSet& operator|=(const ChannelSet& other);
    ChannelSet& operator&=(const ChannelSet& other);
    ChannelSet& operator-=(const ChannelSet& other);
    bool operator==(const ChannelSet& other) const;
    bool operator!=(const ChannelSet& other) const { return !(*this == other); }

    const_iterator begin() const { return const_iterator(*this, m_count ? m_first : ChannelIdCount); }
    const_iterator end() const { return const_iterator(*this, ChannelIdCount); }

private:
    void dropChannel(int id);
    void mendEnds();
    ColorSpace classify(bool complete) const;

    bool m_present[ChannelIdCount];
    std::uint8_t m_count;
    std::int8_t m_first;
    std::int8_t m_last;
};

} // namespace Nurvo::DataStorage
