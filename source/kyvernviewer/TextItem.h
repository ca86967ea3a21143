#ifndef TEXTITEM_H
#define TEXTITEM_H

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DojoInterface;
class ReportPage;

// A text or a preformatted text: its caption and its edit box.
class TextItem
{
public:
    // Without a page it writes scripts only.
    explicit TextItem(const DojoInterface& dojo, ReportPage* page = nullptr)
        : dojo(dojo)
        , page(page)
    {
    }

    void appendText(const QDomElement& item);
    void appendPreformattedText(const QDomElement& item);

private:
    const DojoInterface& dojo;
    ReportPage* const page;
};

#endif
