#pragma once

#include "core/foi_matricole/import_baza_proprie.h"

#include <QDialog>

// The outcome of an own-base workbook import: imported, skipped as duplicates, and every
// rejected row, the local checks' lines first, then the server's.
class RaportImportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RaportImportDialog)
public:
    RaportImportDialog(const RaportImportBaza &raport, const QStringList &eroriLocale, QWidget *parent);
    ~RaportImportDialog() override;
};
