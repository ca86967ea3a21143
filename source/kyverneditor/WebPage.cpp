#include "WebPage.h"

#include <QDesktopServices>

namespace {

const char* const webPageAddress = "https://www.kyverndesigner.example/";

void openWithDesktopServices(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

UrlOpener& currentOpener()
{
    static UrlOpener opener = openWithDesktopServices;
    return opener;
}

} // namespace

QUrl getWebPageUrl()
{
    return QUrl(QString::fromLatin1(webPageAddress));
}

void openUrl(const QUrl& url)
{
    currentOpener()(url);
}

void setUrlOpener(const UrlOpener& opener)
{
    currentOpener() = opener ? opener : UrlOpener(openWithDesktopServices);
}
