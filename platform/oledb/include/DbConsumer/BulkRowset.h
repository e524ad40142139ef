// A rowset that fetches its rows in blocks: one call to the provider brings the
// handles of up to GetRows() rows, through which MoveNext and MovePrev then step.
#pragma once

#include "Rowset.h"

class CBulkRowset : public CRowset {
public:
    CBulkRowset() { SetRows(10); }
    CBulkRowset(const CBulkRowset& other) : CRowset(other) { SetRows(other.BlockSize()); }
    CBulkRowset& operator=(const CBulkRowset&) noexcept { return *this; }

    // The rows of each block, at least 1; an open rowset lets go of its block first.
    void SetRows(DBROWCOUNT nRows) { SetBlockSize(nRows); }
    DBROWCOUNT GetRows() const noexcept { return BlockSize(); }
};
