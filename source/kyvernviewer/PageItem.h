#ifndef PAGEITEM_H
#define PAGEITEM_H

class DojoInterface;
class ReportPage;

// What the writer of an item kind works with: the writer of the page's
// scripts, and the page it appends the item to (none when it writes scripts
// only). ReportPage lets each kind reach its helpers.
class PageItem
{
public:
    explicit PageItem(const DojoInterface& dojo, ReportPage* page = nullptr)
        : dojo(dojo)
        , page(page)
    {
    }

protected:
    const DojoInterface& dojo;
    ReportPage* const page;
};

#endif
