// The program's own sentence for a failed open or save, by where the failure's text comes from:
// the system's words for each errno (as Qt gives them), the readers' and libraries' texts, and
// texts already written for the user, which stay as they are.
#include "app/window/FileErrorText.h"

#include "common/TestDisks.h"
#include "common/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

using Nurvo::FileErrorText;
using Nurvo::Test::TestEnvironment;

// Runs a table of failures through FileErrorText::explain and compares the sentence and the detail
// of each row. The files the rows point at are made first, because the same reason can call for
// different sentences depending on the path: "Bad File Format" means an empty file for one and an
// unknown format for the other, and EACCES on a save blames the file or its folder. Rows without
// an expected sentence must come back unchanged.
TEST(FileErrorTextTest, EachKindOfFailureGetsItsSentenceAndKeepsItsTextAsTheDetail)
{
    const QString empty = TestEnvironment::root() + QStringLiteral("/empty.png");
    const QString words = TestEnvironment::root() + QStringLiteral("/words.jpg");
    {
        // The inner scope closes both files before any row runs. QFile buffers its writes, so with
        // w still open the ten bytes of words.jpg might not be on disk yet and the file could pass
        // for an empty one.
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        QFile w(words);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("no picture");
    }
    // Neither this file nor its "out" folder is created here, so rows that use it describe a save
    // whose target is absent.
    const QString saved = TestEnvironment::root() + QStringLiteral("/out/result.png");
    // A file that may not be written, in a folder that may.
    const QString readOnly = TestEnvironment::root() + QStringLiteral("/read-only.png");
    {
        QFile r(readOnly);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    }
    // This has to follow the creation above, which needs write access. Mode 0444 takes the write
    // bit from owner, group and others, while the folder keeps its own permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // Asking Qt for the text keeps the rows independent of how the platform words each errno.
    const auto sys = [](int code) { return qt_error_string(code); };
    struct Case
    {
        const char* name;
        QString reason;
        QString path;
        FileErrorText::Access access;
        QString text; // empty: the reason itself, with no detail
        // Left empty except where a writer's own message hides the cause. "Write error!" alone
        // expects "The file could not be written.", but with the EROFS text here it expects the
        // read-only disk sentence.
        QString systemError = {}; // the format manager's LastSystemError
    };
    const Case cases[] = {
        {"read-only disk", sys(EROFS), saved, FileErrorText::Writing,
         QStringLiteral("The folder cannot be written to: the disk is read-only.")},
        {"not permitted", sys(EPERM), saved, FileErrorText::Writing, QStringLiteral("The folder cannot be written to.")},
        {"denied on save", sys(EACCES), saved, FileErrorText::Writing, QStringLiteral("The folder cannot be written to.")},
        {"read-only file", sys(EACCES), readOnly, FileErrorText::Writing, QStringLiteral("The file is read-only.")},
        {"denied on open", sys(EACCES), words, FileErrorText::Reading, QStringLiteral("You are not allowed to open this file.")},
        {"Qt's prefix before the system text", QStringLiteral("Cannot open ") + saved + QStringLiteral(": ") + sys(EROFS),
         saved, FileErrorText::Writing, QStringLiteral("The folder cannot be written to: the disk is read-only.")},
        {"missing file", sys(ENOENT), words, FileErrorText::Reading, QStringLiteral("The file does not exist.")},
        {"missing folder", sys(ENOENT), saved, FileErrorText::Writing, QStringLiteral("The folder does not exist.")},
        {"a file as folder", sys(ENOTDIR), saved, FileErrorText::Writing, QStringLiteral("The folder does not exist.")},
        {"a folder as file", sys(EISDIR), saved, FileErrorText::Reading, QStringLiteral("This is a folder, not a file.")},
        {"disk full", sys(ENOSPC), saved, FileErrorText::Writing, QStringLiteral("There is no room left on the disk.")},
        {"quota", sys(EDQUOT), saved, FileErrorText::Writing, QStringLiteral("There is no room left on the disk.")},
        // A writer's own words for the write the disk refused: the system's reason gives the sentence.
        {"libjpeg on a full disk", QStringLiteral("Output file write error --- out of disk space?"), saved,
         FileErrorText::Writing, QStringLiteral("There is no room left on the disk."), sys(ENOSPC)},
        {"writer on a read-only disk", QStringLiteral("Write error!"), saved, FileErrorText::Writing,
         QStringLiteral("The folder cannot be written to: the disk is read-only."), sys(EROFS)},
        {"empty file", QStringLiteral("Bad File Format"), empty, FileErrorText::Reading, QStringLiteral("The file is empty.")},
        {"no reader takes it", QStringLiteral("Bad File Format"), words, FileErrorText::Reading,
         QStringLiteral("The file is not a picture in a format this program can open.")},
        {"chunk check", QStringLiteral("CRC error!"), words, FileErrorText::Reading, QStringLiteral("The file is damaged.")},
        {"zlib", QStringLiteral("incorrect data check"), words, FileErrorText::Reading, QStringLiteral("The file is damaged.")},
        {"libjpeg", QStringLiteral("Bogus Huffman table definition"), words, FileErrorText::Reading,
         QStringLiteral("The file is damaged.")},
        {"short read", QStringLiteral("Read error!"), words, FileErrorText::Reading, QStringLiteral("The file is damaged.")},
        {"write failed", QStringLiteral("Write error!"), saved, FileErrorText::Writing, QStringLiteral("The file could not be written.")},
        // Already the user's answer: kept as written.
        {"too large", QStringLiteral("Image size is not supported!"), words, FileErrorText::Reading, QString()},
        {"bit depth", QStringLiteral("Unsupported bit depth!"), words, FileErrorText::Reading, QString()},
        {"compression", QStringLiteral("Unsupported compression: LZW"), words, FileErrorText::Reading, QString()},
        {"cancelled", QStringLiteral("Canceled by user"), words, FileErrorText::Reading, QString()},
        {"a format's own refusal to save", QStringLiteral("This colour cannot be stored in a NURVO document."), saved,
         FileErrorText::Writing, QString()},
    };
    // GTEST_SKIP returns from the test at once, so the loop only notes the skip and the remaining
    // rows still run.
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an empty reason, a row that expects its text back would compare empty with empty
        // and prove nothing.
        ASSERT_FALSE(c.reason.isEmpty());
        // Only the "read-only file" row has this path. A process that ignores permission bits,
        // such as one run by root, could write the file despite mode 0444.
        if (c.path == readOnly && !Nurvo::Test::TestDisks::permissionsHold()) {
            skipped = true;
            continue;
        }
        const FileErrorText shown = FileErrorText::explain(c.reason, c.path, c.access, c.systemError);
        EXPECT_EQ(shown.text, c.text.isEmpty() ? c.reason : c.text);
        // The detail is the reason as passed in, not the system error: the libjpeg row shows the
        // full-disk sentence and keeps "Output file write error --- out of disk space?" as its
        // detail. For "Unsupported bit depth!" the text already says it all, so the detail stays
        // empty.
        EXPECT_EQ(shown.detail, c.text.isEmpty() ? QString() : c.reason);
    }
    if (skipped)
        GTEST_SKIP() << "the read-only file case needs a process that meets permissions; this one writes past them";
}

} // namespace
