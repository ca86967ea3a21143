// Stand-in for the help program, which is not part of this system.
//
// It accepts the help program's arguments and its page commands
// ("setSource ./page.html", one per line on standard input) and shows which
// page was asked for. It holds no help pages. Each command it understood is
// echoed on standard output so that callers can be tested.
//
// Test mode, read only here:
//   KYVERNASSISTANT_STANDIN_GEOMETRY  after each page, also print the window's
//                                     geometry, the size its text needs and the screen
#include "CheckedWrite.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QTextStream>

#include <unistd.h>

namespace {

QString geometryText(const QRect& rect)
{
    return QString("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

}

int main(int argc, char* argv[])
{
    CheckedWrite::ignoreFileSizeSignal();
    QApplication application(argc, argv);

    QLabel window;
    window.setWindowTitle("Kyvern Assistant (stand-in)");
    window.setMargin(24);
    window.setWordWrap(true);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setText("Kyvern Assistant stand-in: the help collection is not part of this build.");
    // The editor runs maximized with its menus at the top: the help window
    // opens in the middle of the screen, large enough for every text it shows.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QSize size = QSize(560, 220).boundedTo(screen.size());
    window.setMinimumSize(size.boundedTo(QSize(360, 160)));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen));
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
            // A longer text than the window was made for grows it.
            window.resize(window.size().expandedTo(window.sizeHint()));
            out << "setSource " << page << Qt::endl;
            if (qEnvironmentVariableIsSet("KYVERNASSISTANT_STANDIN_GEOMETRY")) {
                out << "geometry " << geometryText(window.geometry()) << Qt::endl;
                out << "text " << window.sizeHint().width() << " " << window.heightForWidth(window.width())
                    << Qt::endl;
                out << "screen " << geometryText(screen) << Qt::endl;
            }
        }
    });

    return application.exec();
}
