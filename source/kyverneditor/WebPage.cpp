/*
 * Keeps one process-wide opener, the desktop services until replaced, which openUrl calls;
 * setUrlOpener swaps it, and an empty opener restores the default.
 */
#include "WebPage.h"

#include "ProductWebAddress.h"

#include <QDesktopServices>

namespace {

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
    return QUrl(QString::fromLatin1(productWebAddress()));
}

void openUrl(const QUrl& url)
{
    currentOpener()(url);
}

void setUrlOpener(const UrlOpener& opener)
{
    currentOpener() = opener ? opener : UrlOpener(openWithDesktopServices);
}
