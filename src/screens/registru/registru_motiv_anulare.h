#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class MesajRegistru;
class QButtonGroup;
class QLineEdit;
class QWidget;

// The reason of a cancellation: one of the configured reasons, or "Alt motiv" written out.
class _MotivAnulare final : public QDialog
{
    Q_OBJECT
public:
    _MotivAnulare(QStringList motive, bool areFisier, QWidget *parent = nullptr);

    // The reason given on "Anulează numărul"; nothing until then.
    const std::optional<QString> &motiv() const { return m_motiv; }
    void alege(int rand); // the last row is "Alt motiv"
    void confirma();

private:
    QStringList m_motive;
    std::optional<QString> m_ales; // the empty text stands for "Alt motiv"
    std::optional<QString> m_motiv;
    QButtonGroup *m_grup = nullptr;
    QWidget *m_alt = nullptr;
    QLineEdit *m_scris = nullptr;
    MesajRegistru *m_eroare = nullptr;
};
