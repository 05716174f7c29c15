#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace Nurvo::Publish::Testing {

// The permission bits of a file or folder, as stat reports them.
inline mode_t ModeOf(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

} // namespace Nurvo::Publish::Testing
