#ifndef LOCALNETWORKACCESSMANAGER_H
#define LOCALNETWORKACCESSMANAGER_H

#include <QNetworkAccessManager>

// The page needs only local files (Dojo and its images beside the program).
// Anything else, which could only come from a document's text, is refused.
class LocalNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit LocalNetworkAccessManager(QObject* parent = nullptr);

    static bool isAllowed(const QUrl& url);

signals:
    void requestRefused(const QUrl& url);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

#endif
