#pragma once

#include "screens/mru/mru_dialog.h"
#include "screens/mru/mru_ui.h"

class QHBoxLayout;
class QLineEdit;

// A figure's detail over the county's units: a search that lists them again, the listed
// units' text copied, and the units each with its body and the button that opens its page.
class MruDialogUnitati : public MruDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruDialogUnitati)
public:
    ~MruDialogUnitati() override;

    // The listed units' copied text.
    virtual QString tsv() const = 0;
    QLineEdit *cautare() const { return m_cautare; }
    mru_ui::UnitatiCuCorp *unitati() const { return m_unitati; }

protected:
    MruDialogUnitati(QWidget *fereastra, int latimeMax, Incarca incarca, bool inchidereLaEroare, Copiaza copiaza,
                     DeschideUnitatea deschideUnitatea);

    // The units again, for the search typed (`m_text`) and the screen's own filters.
    virtual void _listeaza() = 0;
    // The search at the start of `control`.
    void _cautare(QHBoxLayout *control, QWidget *corp, const QString &nume, const QString &indiciu, int latime);
    // The copy button at the end of `control`, the row in `c`, then the units under it (the
    // band's columns after "Unitatea"), listed.
    void _unitati(QVBoxLayout *c, QHBoxLayout *control, QWidget *corp, const QString &textCopiaza,
                  const QList<kit::ColoanaBanda> &coloane);

    QString m_text;
    mru_ui::UnitatiCuCorp *m_unitati = nullptr;

private:
    Copiaza m_copiaza;
    DeschideUnitatea m_deschide;
    QLineEdit *m_cautare = nullptr;
};
