#pragma once

#include <QString>

// Words and masks that several back-office windows share.
inline const QString kSemProduto = QStringLiteral("        Produto Nao Localizado          ");
inline const QString kSemFornecedor = QStringLiteral("        Fornecedor não Localizado          ");
// A money column of a report.
inline const QString kMascaraValor = QStringLiteral("##,##0.00");
// A quantity column of a report: up to three decimals.
inline const QString kMascaraQuantidade = QStringLiteral("##,##0.0##");
