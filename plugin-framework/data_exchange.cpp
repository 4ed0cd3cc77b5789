#include "plugin-framework/data_exchange.h"

bool CDataExchange::Query(long) { return false; }

const void* CDataExchange::GetData(long, long, long, bool) { return nullptr; }

void CDataExchange::SetData(long, const void*, long, long, bool) {}

CDataExchange& CDataExchange::Empty() {
    static CDataExchange empty;
    return empty;
}
