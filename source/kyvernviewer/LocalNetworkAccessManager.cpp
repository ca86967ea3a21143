/*
 * A network access manager that passes on only requests for local files and the qrc, data and
 * about schemes. Any other request is reported through requestRefused and sent on with an empty
 * URL, so it fails.
 */
#include "LocalNetworkAccessManager.h"

#include <QNetworkRequest>

LocalNetworkAccessManager::LocalNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

bool LocalNetworkAccessManager::isAllowed(const QUrl& url)
{
    // The scheme is compared in lowercase, so "QRC" is allowed as well.
    const QString scheme = url.scheme().toLower();
    return url.isLocalFile() || scheme == QLatin1String("qrc") || scheme == QLatin1String("data")
        || scheme == QLatin1String("about");
}

QNetworkReply* LocalNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                        QIODevice* outgoingData)
{
    if (isAllowed(request.url())) {
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }
    emit requestRefused(request.url());
    // An empty URL fails at once with an error, without touching the network.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl());
    return QNetworkAccessManager::createRequest(operation, refused, outgoingData);
}
