#ifndef WEBPAGE_H
#define WEBPAGE_H

#include <QUrl>

#include <functional>

// The maker's web site that Help, Web page opens; the one place that names it.
QUrl getWebPageUrl();

// Hands an address to the desktop's default browser. The result is not
// looked at: a browser that cannot be started goes unreported.
void openUrl(const QUrl& url);

// Tests swap the desktop services for a recording fake; an empty opener
// restores them.
using UrlOpener = std::function<void(const QUrl&)>;
void setUrlOpener(const UrlOpener& opener);

#endif
