#pragma once

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

namespace kit {

// The one "Închide" button of an information dialog, at the foot of `layout`; it rejects the
// dialog.
QDialogButtonBox *butoaneInchide(QDialog *dialog, QBoxLayout *layout);

} // namespace kit
