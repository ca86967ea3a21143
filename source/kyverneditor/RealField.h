#ifndef REALFIELD_H
#define REALFIELD_H

#include <QString>

class QLineEdit;

// A field whose real number is written in the one real-number form of the
// project file and the task document, QString::number(value, 'g', 6), which
// keeps six digits: what the field shows is what is saved, so a number that
// would be saved as another one (2147483647 as 2.14748e+09) is shown as saved
// as soon as its value is taken. Other digits of the same number ("1.0e-3" for
// 0.001) stay as typed, and so does a text that is no number, for the writer
// to refuse.
namespace RealField {

// The text a real is written as.
QString writtenText(double value);

// Once the user has finished an edit (Enter, or leaving the field), a number
// typed is shown as it is saved: 2147483647 as 2.14748e+09 (or, where the
// field's validator would not let that be edited, the same number in plain
// digits: 1234567 as 1234570 in a field of two decimals).
void showSavedOnEdit(QLineEdit* field);

// Shows the number as saved now, as a save takes it: no edit of the user's,
// so no signal of one.
void showSaved(QLineEdit* field);

}

#endif
