#pragma once

#include "core/foi_matricole/editor_fm.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
namespace kit {
class TextCrescator;
}

// Section 3 of the transcript editor: one line per discipline with its averages per class
// and its differences. A row's controls live under its identity, so they keep their text
// and caret while rows around them move; rows move by their handle only.
class GrilaDisciplineFm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrilaDisciplineFm)
public:
    struct Servicii
    {
        std::function<void(const QString &, const QColor &)> snack;
        std::function<void(const QString &)> push;
    };

    GrilaDisciplineFm(EditorFm &editor, Servicii servicii, QWidget *parent = nullptr);
    ~GrilaDisciplineFm() override;

    // Lines for the current rows; controls of identities already shown are kept.
    void redeseneaza();

    int latimeGrila() const;
    QWidget *linie(int pozitie) const;
    kit::TextCrescator *celula(int pozitie, int celula) const;
    QWidget *maner(int pozitie) const;
    // The row and cell of one of the grid's controls (a cell, or the row's delete button as
    // its name cell); none for any other widget.
    std::optional<std::pair<int, int>> pozitie(const QWidget *w) const;
    // The focus in the cell, the page scrolled to it; the row's name cell when the cell is past
    // the row's end, "Adaugă disciplină" when there is no such row.
    void focuseaza(int rand, int celula);

    QCoro::Task<> aplicaTemplate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ControaleRand
    {
        QWidget *linie = nullptr;
        QWidget *maner = nullptr;
        QPushButton *sterge = nullptr;
        QLabel *numar = nullptr;
        QList<kit::TextCrescator *> celule;
    };

    ControaleRand &_ensureRowControls(int uid, const RandDisciplina &rand);
    void _stergeRand(int uid);
    void _numesteCelule(const ControaleRand &c, int pozitie);
    void _marcheaza(kit::TextCrescator *celula, int uid, int j);
    void _arataGreseala();
    bool _cellKey(QObject *celula, QKeyEvent *event);
    void _focusCelula(int rand, int celula);
    int _pozitieTragere(int yGlobal) const;

    EditorFm &m_ed;
    Servicii m_servicii;
    QMap<int, ControaleRand> m_perUid;
    QMap<QObject *, std::pair<int, int>> m_celulaInfo; // cell to (identity, cell number)
    QWidget *m_nota = nullptr;
    QLabel *m_indiciu = nullptr;
    QWidget *m_derulare = nullptr;
    QWidget *m_tabel = nullptr;
    QVBoxLayout *m_linii = nullptr;
    QWidget *m_indicator = nullptr;
    QList<QPushButton *> m_butoane;
    QLabel *m_greseala = nullptr;
    QLabel *m_numar = nullptr;
    int m_tras = -1; // identity being dragged
};
