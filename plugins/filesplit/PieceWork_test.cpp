/*
 * Runs Split and Join on real files in temporary directories. The tests check piece sizes,
 * byte-for-byte round trips, the failure, path and error each Outcome reports, and which files
 * remain afterwards. Recorder records the targets and the bytes reported, and can stop the work
 * after a byte count. FileSizeLimit makes writes fail partway, the way a full disk does. The
 * fixture's Names lists the directory in sorted order, so a test can check that exactly the
 * expected files exist.
 */
#include "PieceNames.h"
#include "PieceWork.h"
#include "kit/Files.h"
#include "kit/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace filesplit {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kDefaultPiece = 1457664;

// Counts what the work reports, and stops it once `stopAfter` bytes went.
class Recorder : public Progress {
public:
    // The default never stops the work, since done < UINT64_MAX holds for any file these tests
    // write.
    explicit Recorder(uint64_t stopAfter = UINT64_MAX)
        : m_stopAfter(stopAfter)
    { }
    void Begin(const std::string&, const std::string& target, uint64_t) override
    {
        targets.push_back(target);
    }
    bool Advance(uint64_t bytes) override
    {
        done += bytes;
        // Advance returns false on the call that brings the total to stopAfter or beyond, so the
        // work stops after the step that crossed the limit, not exactly at it.
        return done < m_stopAfter;
    }

    std::vector<std::string> targets;
    uint64_t done = 0;

private:
    uint64_t m_stopAfter;
};

// Files written past `bytes` fail with "file too large" for as long as it
// lives, the way a full disk makes them fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the test process. The previous handler is kept for the destructor.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes and the hard limit stays, so the destructor can raise the
        // soft limit back.
        rlimit limit { bytes, m_saved.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Restoring the limit and the handler here keeps them from reaching later tests.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

class PieceWork : public testing::Test {
protected:
    std::string Path(const std::string& name) { return m_dir.Path(name); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    Outcome SplitFile(const std::string& name, uint64_t pieceSize, Progress& progress)
    {
        // The base comes from DefaultName, so "data.bin" is split into data.000, data.001, and so
        // on.
        return Split({ Path(name), Path(DefaultName(name)), pieceSize, 0 }, progress);
    }

    testkit::TempDir m_dir { "filesplit" };
};

TEST_F(PieceWork, SplitsIntoFullPiecesAndAShorterLastOne)
{
    struct Case {
        size_t fileSize;
        uint64_t pieceSize;
        std::vector<uint64_t> pieces;
    };
    // clang-format off
    const Case cases[] = {
        { 3000000,               kDefaultPiece, { kDefaultPiece, kDefaultPiece, 84672 } },
        { 2 * kDefaultPiece,     kDefaultPiece, { kDefaultPiece, kDefaultPiece } }, // no empty third
        { kDefaultPiece,         kDefaultPiece, { kDefaultPiece } },
        { 10,                    3,             { 3, 3, 3, 1 } },
        { 3 << 20,               (1 << 20) + 1, { (1 << 20) + 1, (1 << 20) + 1, (1 << 20) - 2 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case gets its own directory, because pieces left by an earlier case would make the
        // next split fail with TargetExists.
        testkit::TempDir dir("filesplit");
        std::string bytes = testkit::VaryingBytes(c.fileSize);
        testkit::WriteWholeFile(dir.Path("data.bin"), bytes);
        Recorder progress;
        Outcome outcome
            = Split({ dir.Path("data.bin"), dir.Path("data"), c.pieceSize, 0 }, progress);
        // For 3 << 20 in pieces of (1 << 20) + 1: 3145728 − 2 × 1048577 = 1048574, so the last
        // piece is (1 << 20) − 2. Likewise 10 bytes in pieces of 3 give 3, 3, 3, 1.
        ASSERT_EQ(outcome.failure, Failure::None) << c.fileSize << " by " << c.pieceSize;
        EXPECT_EQ(outcome.written, c.pieces.size());
        // The bytes reported to progress must add up to the whole file, whichever copy path did
        // the work.
        EXPECT_EQ(progress.done, c.fileSize);
        std::string joined;
        for (size_t n = 0; n < c.pieces.size(); ++n) {
            std::string piece
                = testkit::ReadWholeFile(PieceName(dir.Path("data"), static_cast<uint32_t>(n)));
            EXPECT_EQ(piece.size(), c.pieces[n]) << "piece " << n << " of " << c.fileSize;
            joined += piece;
        }
        EXPECT_EQ(joined, bytes);
        // The name after the last piece must not exist; for example, there is no empty data.002
        // when the file is exactly two pieces long.
        EXPECT_FALSE(
            fs::exists(PieceName(dir.Path("data"), static_cast<uint32_t>(c.pieces.size()))));
    }
}

TEST_F(PieceWork, JoinRestoresTheSplitFileByteForByte)
{
    std::string bytes = testkit::VaryingBytes(3000000);
    testkit::WriteWholeFile(Path("movie.avi"), bytes);
    Recorder split;
    // The 3000000 bytes make movie.000 and movie.001 of 1457664 bytes each, and movie.002 of 84672
    // bytes.
    ASSERT_EQ(SplitFile("movie.avi", kDefaultPiece, split).failure, Failure::None);
    Recorder join;
    Outcome outcome
        = Join({ Path("movie.000"), Path("movie.001"), Path("movie.002") }, Path("copy.avi"), join);
    ASSERT_EQ(outcome.failure, Failure::None);
    EXPECT_EQ(outcome.written, 3u);
    EXPECT_EQ(join.done, bytes.size());
    EXPECT_EQ(testkit::ReadWholeFile(Path("copy.avi")), bytes);

    // In another order, the pieces are joined in that order.
    Join({ Path("movie.002"), Path("movie.000") }, Path("other"), join);
    // movie.002 holds the bytes from 2 × 1457664 to the end, so the expected text puts that tail
    // before the first piece.
    EXPECT_EQ(testkit::ReadWholeFile(Path("other")),
        bytes.substr(2 * kDefaultPiece) + bytes.substr(0, kDefaultPiece));
}

TEST_F(PieceWork, FilesTheKernelCannotCopyAreCopiedAllTheSame)
{
    // The kernel will not copy out of /proc (another file system, whose
    // files look empty to it), so these bytes go through read and write,
    // and so do the next file's; the command line of this test is never
    // empty.
    const std::string proc = "/proc/self/cmdline";
    std::string expected = testkit::ReadWholeFile(proc);
    ASSERT_FALSE(expected.empty());
    testkit::WriteWholeFile(Path("tail"), "and a real file after it");
    Recorder progress;
    Outcome outcome = Join({ proc, Path("tail") }, Path("out"), progress);
    ASSERT_EQ(outcome.failure, Failure::None);
    EXPECT_EQ(testkit::ReadWholeFile(Path("out")), expected + "and a real file after it");
    // 24 is the length of the tail text. The total shows the /proc bytes were reported through
    // Advance like any others.
    EXPECT_EQ(progress.done, expected.size() + 24);
}

TEST_F(PieceWork, ASplitThatCannotBeginWritesNothing)
{
    testkit::WriteWholeFile(Path("small"), "12345");
    testkit::WriteWholeFile(Path("taken.bin"), testkit::VaryingBytes(10));
    testkit::WriteWholeFile(Path("taken.002"), "mine");
    struct Case {
        const char* what;
        SplitRequest request;
        Failure failure;
        std::string path;
        int error;
    };
    // The expected codes are those the file services report, and 80 is kFileExistsError. A taken
    // name is found before any copying: 10 bytes in pieces of 4 make three pieces, taken.000 to
    // taken.002, and taken.002 exists. "small" has 5 bytes, so a piece size of 6 gives TooSmall
    // with no error code. A piece size of 2 passes that check and fails when creating
    // nowhere/small.000.
    const Case cases[] = {
        { "missing source", { Path("absent"), Path("absent"), 3, 0 }, Failure::OpenSource,
            Path("absent"), 2 },
        { "a directory", { m_dir.Path(), Path("dir"), 3, 0 }, Failure::OpenSource, m_dir.Path(),
            5 },
        { "smaller than a piece", { Path("small"), Path("small"), 6, 0 }, Failure::TooSmall,
            Path("small"), 0 },
        { "a piece's name is taken", { Path("taken.bin"), Path("taken"), 4, 0 },
            Failure::TargetExists, Path("taken.002"), 80 },
        { "no such directory for the pieces", { Path("small"), Path("nowhere/small"), 2, 0 },
            Failure::CreateTarget, Path("nowhere/small.000"), 3 },
    };
    for (const Case& c : cases) {
        Recorder progress;
        Outcome outcome = Split(c.request, progress);
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.path, c.path) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.written, 0u) << c.what;
    }
    // No case created anything, and the existing taken.002 keeps its content.
    EXPECT_EQ(Names(), (std::vector<std::string> { "small", "taken.002", "taken.bin" }));
    EXPECT_EQ(testkit::ReadWholeFile(Path("taken.002")), "mine");
}

TEST_F(PieceWork, AFailedOrStoppedSplitRemovesOnlyThePieceItWasWriting)
{
    std::string bytes = testkit::VaryingBytes(1 << 20);
    testkit::WriteWholeFile(Path("data.bin"), bytes);
    {
        // The disk fills up in the middle of the first piece.
        FileSizeLimit full(250000);
        Recorder progress;
        // The 250000-byte limit falls inside the 300000-byte first piece, so data.000 fails while
        // being written and is removed, leaving only the source.
        Outcome outcome = SplitFile("data.bin", 300000, progress);
        EXPECT_EQ(outcome.failure, Failure::Write);
        EXPECT_EQ(outcome.path, Path("data.000"));
        EXPECT_EQ(outcome.error, 112);
    }
    EXPECT_EQ(Names(), (std::vector<std::string> { "data.bin" }));

    Recorder stopped(700000);
    // With 300000-byte pieces, the total reaches 600000 after two pieces and passes 700000 inside
    // the third. So data.002 is the piece removed, and two pieces stay.
    Outcome outcome = SplitFile("data.bin", 300000, stopped);
    EXPECT_EQ(outcome.failure, Failure::Cancelled);
    EXPECT_EQ(outcome.path, Path("data.002"));
    EXPECT_EQ(outcome.written, 2u);
    EXPECT_EQ(Names(), (std::vector<std::string> { "data.000", "data.001", "data.bin" }));
    // The second piece holds exactly bytes 300000 to 599999 of the source.
    EXPECT_EQ(testkit::ReadWholeFile(Path("data.001")), bytes.substr(300000, 300000));
}

TEST_F(PieceWork, AJoinThatFailsRemovesItsOutputAndNothingElse)
{
    testkit::WriteWholeFile(Path("a.000"), testkit::VaryingBytes(200000));
    testkit::WriteWholeFile(Path("a.001"), testkit::VaryingBytes(200000));
    testkit::WriteWholeFile(Path("exists"), "keep me");
    struct Case {
        const char* what;
        std::vector<std::string> inputs;
        std::string output;
        rlim_t sizeLimit;
        uint64_t stopAfter;
        Failure failure;
        std::string path;
    };
    // The disk case allows 300000 bytes, so the join fails inside a.001 after a.000's 200000
    // bytes. The stopped case passes 250000 only while copying a.001.
    const Case cases[] = {
        { "the output exists", { Path("a.000") }, Path("exists"), RLIM_INFINITY, UINT64_MAX,
            Failure::TargetExists, Path("exists") },
        { "the output cannot be made", { Path("a.000") }, Path("no/out"), RLIM_INFINITY, UINT64_MAX,
            Failure::CreateTarget, Path("no/out") },
        { "an input is missing", { Path("a.000"), Path("a.002") }, Path("out"), RLIM_INFINITY,
            UINT64_MAX, Failure::OpenSource, Path("a.002") },
        { "the disk fills up", { Path("a.000"), Path("a.001") }, Path("out"), 300000, UINT64_MAX,
            Failure::Write, Path("out") },
        { "stopped", { Path("a.000"), Path("a.001") }, Path("out"), RLIM_INFINITY, 250000,
            Failure::Cancelled, Path("out") },
    };
    for (const Case& c : cases) {
        // RLIM_INFINITY leaves writes unlimited. The limit is restored at the end of each
        // iteration.
        FileSizeLimit limit(c.sizeLimit);
        Recorder progress(c.stopAfter);
        Outcome outcome = Join(c.inputs, c.output, progress);
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.path, c.path) << c.what;
        // Whatever the failure, only the three files made before the loop remain: the output is
        // removed and "exists" is never replaced.
        EXPECT_EQ(Names(), (std::vector<std::string> { "a.000", "a.001", "exists" })) << c.what;
    }
    EXPECT_EQ(testkit::ReadWholeFile(Path("exists")), "keep me");
}

} // namespace
} // namespace filesplit
