#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

class CereriNoi;

// The start of a list's load that needs the school year: the spinner shown, then the year
// selected in the main menu. Without one the earlier loads are stale, the list tells to choose
// a year, and the answer is 0.
int anPentruIncarcare(CereriNoi &cereri, bool &incarca, QString &eroare, const std::function<void()> &redeseneaza);

// A filter's choice that the server no longer lists falls back to every value.
void pastreazaDacaListata(std::optional<QString> &aleasa, const QStringList &listate);

} // namespace kit
