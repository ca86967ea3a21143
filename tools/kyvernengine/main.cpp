// Stand-in for the computing engine, which is not part of this system.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    out << "kyvernengine stand-in: the real computing engine is not part of this build." << Qt::endl;
    return 0;
}
