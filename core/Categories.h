#pragma once
// The four category masters, and values held once for each of them. One
// order everywhere: description, income, expense, payment method, the order
// of MasterKind. Build them with designated initialisers
// ({.description = ..., .income = ...}) so that no two can change places
// unnoticed.
#include <QString>

namespace ledger {

// Index of a category master; it also numbers the button arrays and is a
// list request modulo 10.
enum MasterKind { Description = 0, Income = 1, Expense = 2, Payment = 3 };

inline constexpr MasterKind kMasterKinds[] = {Description, Income, Expense, Payment};

template <class T>
struct ByCategory {
    T description;  // 適用
    T income;       // 収入
    T expense;      // 支出
    T payment;      // 支払

    T& operator[](MasterKind kind)
    {
        switch (kind) {
        case Income: return income;
        case Expense: return expense;
        case Payment: return payment;
        case Description: break;
        }
        return description;
    }
    const T& operator[](MasterKind kind) const { return const_cast<ByCategory&>(*this)[kind]; }
};

// Category names or filters: an empty (or blank) one stands for none.
using CategoryNames = ByCategory<QString>;

// The master table of a category, which is also the name of the ledger
// column that holds its names; the master's name column is this name
// followed by "名".
QString MasterTable(MasterKind kind);
QString MasterNameColumn(MasterKind kind);

}  // namespace ledger
