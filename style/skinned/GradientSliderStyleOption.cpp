#include "style/skinned/GradientSliderStyleOption.h"

#include <QMutex>
#include <QMutexLocker>

#include <unordered_set>

namespace Nurvo {
namespace Style {

namespace {

// The addresses of the living gradient slider options. Options are usually made and drawn on
// the GUI thread, but nothing forbids painting an image elsewhere, hence the lock.
struct LiveOptions
{
    QMutex mutex;
    std::unordered_set<const QStyleOption*> addresses;
};

// Never destroyed, so that options in static storage may outlive it safely.
LiveOptions& liveOptions()
{
    static LiveOptions* live = new LiveOptions;
    return *live;
}

void enlist(const QStyleOption* option)
{
    LiveOptions& live = liveOptions();
    QMutexLocker lock(&live.mutex);
    live.addresses.insert(option);
}

} // namespace

GradientSliderStyleOption::GradientSliderStyleOption()
    : grooveBrush(Qt::transparent)
{
    version = Version;
    enlist(this);
}

GradientSliderStyleOption::GradientSliderStyleOption(const GradientSliderStyleOption& other)
    : QStyleOptionSlider(other)
    , grooveBrush(other.grooveBrush)
{
    // QStyleOption's copy keeps the class's own version, not the other's.
    version = Version;
    enlist(this);
}

GradientSliderStyleOption::~GradientSliderStyleOption()
{
    LiveOptions& live = liveOptions();
    QMutexLocker lock(&live.mutex);
    live.addresses.erase(this);
}

const GradientSliderStyleOption* GradientSliderStyleOption::fromOption(const QStyleOption* option)
{
    if (!option || option->type != SO_Slider || option->version < Version)
        return nullptr;
    LiveOptions& live = liveOptions();
    QMutexLocker lock(&live.mutex);
    return live.addresses.count(option) ? static_cast<const GradientSliderStyleOption*>(option) : nullptr;
}

} // namespace Style
} // namespace Nurvo
