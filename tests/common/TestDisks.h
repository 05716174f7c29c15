#pragma once

#include <QString>

namespace Nurvo::Test {

// Disks and folders that refuse writes as a user's do, for the tests of failed saves. A test
// process that links this has a mount namespace of its own, made before main while it has one
// thread (as an ordinary user inside a user namespace of its own), where a small memory disk is
// mounted for a test and can be made read-only or filled up; and the process gives up the
// capabilities that let root write past file permissions, so that a folder or file without
// write permission refuses this process as it refuses a user. The disks go with the process.
// Where the system allows none of it, `whyNot` says why and the cases that need it skip.
class TestDisks
{
public:
    // A new, empty folder that is the root of a disk of its own with `kib` KiB of room; empty
    // when this process cannot mount one.
    static QString newDisk(int kib = 256);
    // Makes the disk whose root is `disk` read-only, or writable again.
    static bool setReadOnly(const QString& disk, bool readOnly);
    // Fills the disk whose root is `disk` until it takes no further byte.
    static bool fill(const QString& disk);
    // Whether permission bits bind this process: a folder of mode 0555 refuses it a new file.
    static bool permissionsHold();
    // Why newDisk gives nothing; empty when it works.
    static QString whyNot();
};

// A folder that refuses a save as its kind says, for one case of a table: writable at first, so
// that the case can put its old file in, refusing after refuse(), and writable again when it
// goes (the disks go with the process).
class RefusingFolder
{
public:
    enum Kind
    {
        Writable,
        Locked,           // mode 0555: no new file, a writable file may still be written
        ReadOnlyDisk,
        FullDisk,
        LockedOnFullDisk,
    };

    // `plain` is a folder of the test's own, used for the kinds that need no disk of their own.
    RefusingFolder(Kind kind, const QString& plain);
    ~RefusingFolder();
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    // Empty when this process cannot make such a folder, and `whyNot` says why.
    const QString& path() const { return path_; }
    const QString& whyNot() const { return why_; }
    bool refuse();

private:
    Kind kind_;
    QString path_;
    QString why_;
    bool refusing_ = false;
};

} // namespace Nurvo::Test
