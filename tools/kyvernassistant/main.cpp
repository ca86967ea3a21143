// Stand-in for the help program, which is not part of this system.
//
// It accepts the help program's arguments and its page commands
// ("setSource ./page.html", one per line on standard input) and shows which
// page was asked for. It holds no help pages. Each command it understood is
// echoed on standard output so that callers can be tested.
#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    QLabel window;
    window.setWindowTitle("Kyvern Assistant (stand-in)");
    window.setMargin(24);
    window.setText("Kyvern Assistant stand-in: the help collection is not part of this build.");
    window.show();

    QTextStream out(stdout);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&]() {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false); // the editor closed our input; stay open until closed
            return;
        }
        pending.append(buffer, static_cast<int>(count));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString command = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            const QString prefix = "setSource ";
            if (!command.startsWith(prefix)) continue;
            const QString page = command.mid(prefix.size());
            window.setText("Kyvern Assistant stand-in\nRequested help page: " + page
                           + "\n(the help collection is not part of this build)");
            out << "setSource " << page << Qt::endl;
        }
    });

    return application.exec();
}
