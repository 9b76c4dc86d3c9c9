#pragma once
// A test whose body runs under a limit of its address space (setrlimit(RLIMIT_AS)): run again,
// alone, in a child process of the test's executable, so that the limit never reaches another
// test of it. Memory is never a timed or measured test: the limit is one a small multiple of
// what the input holds fits in, and the reading it guards against does not.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace tovrin::test {

inline constexpr char kAddressLimitChild[] = "TOVRIN_TEST_ADDRESS_LIMIT_CHILD";

// Whether this process is the child that runs the test under the limit.
inline bool inAddressLimitChild() { return qEnvironmentVariableIsSet(kAddressLimitChild); }

// In the test's own process: runs the running test alone in a child process and fails it when
// the child does not pass.
inline void runInAddressLimitChild()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kAddressLimitChild), QStringLiteral("1"));
    // The child runs this one test whichever share of the executable's tests the parent runs.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
    ASSERT_TRUE(child.waitForFinished(10 * 60 * 1000)) << "the child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The address space this process holds now, in bytes.
inline qint64 addressSpaceNow()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * qint64(::sysconf(_SC_PAGESIZE));
}

// In the child: the address space may grow by `headroom` bytes from now on, no further.
inline bool limitAddressSpace(qint64 headroom)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = rlim_t(addressSpaceNow() + headroom);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace tovrin::test
