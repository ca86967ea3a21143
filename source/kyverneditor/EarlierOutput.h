#ifndef EARLIEROUTPUT_H
#define EARLIEROUTPUT_H

#include <QString>

// The output document of the runs before, held aside while a run goes on:
// whatever stands at the document's name when the run ends was written
// during it, however coarse the file system's times are. The earlier
// document keeps a name beside the output, so an editor that dies during a
// run loses nothing; the next run puts it back first.
class EarlierOutput
{
public:
    // Sets the document at fileName aside; false with a reason when it cannot
    // be moved, and then nothing has changed.
    bool setAside(const QString& fileName, QString* reason);

    // The run has ended. One that ended well and left a document at the name
    // keeps it and the earlier one is dropped; any other end puts the earlier
    // document back, over what the run left. True when the run's own document
    // stands. Without a run this does nothing and returns false. An earlier
    // document that cannot go back stays aside, and failure says so.
    bool settle(bool ranWell, QString* failure = nullptr);

    // Where the earlier document of fileName waits during a run.
    static QString asideFileName(const QString& fileName);

    // An earlier document left aside by an editor that ended during a run goes
    // back to its name, where nothing stands; false with a reason when it
    // cannot.
    static bool putBack(const QString& fileName, QString* reason);
    // The line of an earlier document of fileName that could not go back.
    static QString putBackFailure(const QString& fileName, const QString& reason);

private:
    QString outputFileName;
    bool earlierAside = false;
};

#endif
