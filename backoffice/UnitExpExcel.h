#pragma once

#include "platform/db/Banco.h"

#include <QDialog>
#include <QString>

#include <functional>

class QProgressBar;
class QPushButton;

// Copies the products, the suppliers or the customers into a new workbook.
enum class Exportacao { Produtos, Fornecedores, Clientes };

// Writes the table's columns (a header row of their names, then one row per table row in
// stored order) into a new .xlsx in <root>/Exporta/, named by table and moment, never replacing
// another and standing under its name only once whole; answers its path. `progresso` gets the
// row's position and the count.
// Throws std::runtime_error when the file cannot be written.
QString ExportaPlanilha(plat::db::Conexao& c, Exportacao qual,
                        const std::function<void(int, int)>& progresso = {});

class TFormExpExcel : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExpExcel(QWidget* parent = nullptr);

    QPushButton* BitBtn1;  // products
    QPushButton* BitBtn2;  // suppliers
    QPushButton* BitBtn4;  // customers
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn3;  // Retornar

    void Exporta(Exportacao qual);

    // Opens the written file; tests replace it.
    static std::function<bool(const QString&)> Abridor;
};
