/*
 * Writes a DOM document to its file as UTF-8 through CheckedWrite::ReadyFile, all inside
 * OffThreadWork, and keeps the outcome in members that the accessors read once run returns.
 * replaceOnly and setGate take effect only when called before run. The file is created, written
 * and committed in that order, and the chain stops at the first step that fails, with why saying
 * which.
 */
#include "DocumentWrite.h"

#include "DigestedDevice.h"
#include "OffThreadWork.h"
#include "XmlText.h"

#include <QTextStream>

DocumentWrite::DocumentWrite(const QString& fileName, const QDomDocument& document, CheckedWrite::Links links)
    : fileName(fileName)
    , document(document)
    , links(links)
{
}

void DocumentWrite::replaceOnly(const FileIdentity& file, const QString& refusal)
{
    onlyReplaced = file;
    onlyReplacedRefusal = refusal;
}

bool DocumentWrite::run()
{
    OffThreadWork work;
    bool done = false;
    work.run([&]() {
        CheckedWrite::ReadyFile file(fileName, links);
        // An empty identity, as the constructor leaves it, places no limit on which file is
        // replaced.
        if (onlyReplaced.exists()) file.replaceOnly(onlyReplaced, onlyReplacedRefusal);
        const auto writer = [this, &work](QIODevice& device) {
            open = true;
            // open is set first, so a test held at the gate already sees opened() as true.
            if (held) held(work.stopCheck());
            const QString text = XmlText::documentText(document, 1, work.stopCheck());
            // The bytes are digested as they go: what the file holds is then
            // known without reading it again.
            DigestedDevice digested(&device);
            QTextStream stream(&digested);
            stream.setCodec("UTF-8");
            // In pieces, so that a stop is heard while a long text is written.
            for (int at = 0; at < text.size(); at += charactersPerWrite) {
                if (work.stopRequested()) return false;
                stream << text.midRef(at, charactersPerWrite);
            }
            stream.flush();
            bytesDigest = digested.digest();
            // A stop heard after the last piece still fails the write, so commit is never reached;
            // a bad stream status means a device error.
            return !work.stopRequested() && stream.status() == QTextStream::Ok;
        };
        // The && chain commits only a file that was both created and fully written.
        done = file.create(&why) && file.write(writer, &why) && file.commit(&why);
        // The notice and the written file's identity are kept whether or not the write succeeded.
        keptNotice = file.notice();
        written = file.writtenFile();
    });
    // Read only after work.run returns, so it covers a stop heard at any point in the write.
    stop = work.stopRequested();
    return done;
}
