#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quorvel::tests {

// Points HOME, XDG_* and TMPDIR into a private temporary folder for the life of a test program,
// so no test ever reads or writes the real user's folders.
class TestEnvironment {
public:
    TestEnvironment();
    QString root() const { return m_dir->path(); }
    QString home() const;

    static TestEnvironment *current();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace quorvel::tests

// Like QTEST_MAIN, with the private environment set up before the application starts.
#define QUORVEL_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QUORVEL_TEST_RUN(TestClass);                                                                                   \
    }

// The same for a test that starts itself again as a child process: when childCondition (an expression of argc and
// argv) holds, the program is that child and runs childMain(argc, argv) instead of the tests.
#define QUORVEL_TEST_MAIN_WITH_CHILD(TestClass, childCondition, childMain)                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (childCondition)                                                                                            \
            return childMain(argc, argv);                                                                              \
        QUORVEL_TEST_RUN(TestClass);                                                                                   \
    }

#define QUORVEL_TEST_RUN(TestClass)                                                                                    \
    quorvel::tests::TestEnvironment environment;                                                                       \
    QApplication app(argc, argv);                                                                                      \
    app.setOrganizationName(QStringLiteral("QuorvelTests"));                                                           \
    app.setApplicationName(QStringLiteral(#TestClass));                                                                \
    TestClass test;                                                                                                    \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                         \
    return QTest::qExec(&test, argc, argv)
