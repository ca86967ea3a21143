// Linked into every test program. Run alone, outside CTest, a program gets
// the same bound on each test function as CTest gives it (tests/CMakeLists.txt),
// rather than Qt Test's own 300 s, which a long function meets on a slow or
// busy machine. A bound given in the environment stays.
#include <QByteArray>
#include <QtGlobal>

namespace {

void boundTestFunctions()
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(KYVERN_HANG_SECONDS * 1000));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(boundTestFunctions)
