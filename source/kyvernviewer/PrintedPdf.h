#ifndef PRINTEDPDF_H
#define PRINTEDPDF_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

class QIODevice;
class QPrinter;

// The page printed as a PDF where no one else can reach it. The printer
// writes only to a file it opens by name, so it gets a name in a folder made
// for this print, the user's alone, in the user's runtime (or temporary)
// folder. What it wrote is opened there once, never through a link and
// never blocking, checked on its descriptor and read only through it; the
// file and its folder are removed at once, and the bytes stay readable as
// long as this object lives.
class PrintedPdf
{
public:
    PrintedPdf() = default;
    ~PrintedPdf();
    PrintedPdf(const PrintedPdf&) = delete;
    PrintedPdf& operator=(const PrintedPdf&) = delete;

    // Lets print() print on the printer, set to write a PDF here; the
    // printer's output file name is given back after. False, with a reason
    // that names the folder or file that failed, unless a whole PDF came of it.
    bool print(QPrinter* printer, const std::function<void(QPrinter*)>& print, QString* reason);

    // After print(): copies the PDF to the device. False when the device
    // fails (the device says why) or the PDF cannot be read (readFailure says why).
    bool copyTo(QIODevice& device, QString* readFailure) const;
    // After print(): the PDF, open for reading.
    QIODevice* device() { return &reader; }

    // Where the printer wrote it.
    QString fileName() const { return QFile::decodeName(folderPath + '/' + name); }

private:
    bool makeFolder(QString* reason);
    bool takeFile(bool printerFailed, QString* reason);
    void removeFiles();

    static const QByteArray name;
    QByteArray folderPath;
    bool folderMade = false;
    int folder = -1;
    int fd = -1;
    qint64 bytes = 0;
    QFile reader;
};

#endif
