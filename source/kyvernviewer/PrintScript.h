#ifndef PRINTSCRIPT_H
#define PRINTSCRIPT_H

#include <QString>

// The scripts run on the page around printing it, each with the one that
// undoes it; DojoInterface names what each does.
namespace PrintScript {

QString writePrintTables();
QString writePrintTablesRemoval();
QString writePrintScaling();
QString writePrintScalingRemoval();
QString writePrintKeeps();
QString writePrintKeepsRemoval();
QString writePrintGroups();
QString writePrintGroupsRemoval();
QString writePrintViewKeep();
QString writePrintViewReturn();

} // namespace PrintScript

#endif
