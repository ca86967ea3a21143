// Stand-in for the help program, which is not part of this system.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label("Kyvern Assistant stand-in: the help collection is not part of this build.");
    label.setWindowTitle("Kyvern Assistant");
    label.show();
    return application.exec();
}
