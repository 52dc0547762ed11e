#include "widgets/raspuns_dialog.h"

#include "platform/ui/await_dialog.h"

namespace kit {

QCoro::Task<int> raspunsDialog(QDialog *dialog)
{
    return platform::awaitDialog(dialog);
}

} // namespace kit
