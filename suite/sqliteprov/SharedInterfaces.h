// The interfaces that the rowsets and the command share, written once over the object
// that supplies their state. Each method begins with the object's Enter(), which takes
// the object's lock, so no shared method runs unlocked.
//
// The object (Owner) supplies, as public members:
//   MethodEntry Enter();                          every interface below
//   AccessorSet& Accessors();                     IAccessor
//   AccessorTarget AccessorsBind() const;         IAccessor: what its accessors may bind
//   HRESULT Columns(ColumnsView& view);           IColumnsInfo: the columns it reports now
//   PropertyStore& Properties();                  IRowsetInfo
//   IUnknown* Creator();                          IRowsetInfo: the command or session that made it
//   static const bool kTakesParameters;           IConvertType: a command's, which may ask of parameters
#pragma once

#include <windows.h>
#include <oledb.h>
#include <oledberr.h>

#include "AccessorSet.h"
#include "ColumnsInfo.h"
#include "ComObject.h"
#include "PropertyStore.h"
#include "TableSchema.h"

namespace orvsql {

template <class Owner>
class AccessorImpl : public IAccessor {
public:
    HRESULT STDMETHODCALLTYPE AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override {
        MethodEntry entry = Self().Enter();
        return Self().Accessors().AddRef(hAccessor, pcRefCount);
    }
    HRESULT STDMETHODCALLTYPE CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings,
                                             const DBBINDING rgBindings[], DBLENGTH cbRowSize, HACCESSOR* phAccessor,
                                             DBBINDSTATUS rgStatus[]) override {
        MethodEntry entry = Self().Enter();
        const AccessorTarget target = Self().AccessorsBind();
        return Self().Accessors().Create(dwAccessorFlags, cBindings, rgBindings, cbRowSize, target.columns,
                                         target.bookmarks, phAccessor, rgStatus);
    }
    HRESULT STDMETHODCALLTYPE GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags,
                                          DBCOUNTITEM* pcBindings, DBBINDING** prgBindings) override {
        MethodEntry entry = Self().Enter();
        return Self().Accessors().GetBindings(hAccessor, pdwAccessorFlags, pcBindings, prgBindings);
    }
    HRESULT STDMETHODCALLTYPE ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override {
        MethodEntry entry = Self().Enter();
        return Self().Accessors().Release(hAccessor, pcRefCount);
    }

private:
    Owner& Self() { return static_cast<Owner&>(*this); }
};

template <class Owner>
class ColumnsInfoImpl : public IColumnsInfo {
public:
    HRESULT STDMETHODCALLTYPE GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo,
                                            OLECHAR** ppStringsBuffer) override {
        if (pcColumns) *pcColumns = 0;
        if (prgInfo) *prgInfo = nullptr;
        if (ppStringsBuffer) *ppStringsBuffer = nullptr;
        MethodEntry entry = Self().Enter();
        ColumnsView view;
        HRESULT hr = Self().Columns(view);
        if (FAILED(hr)) return hr;
        return DescribeColumns(*view.schema, view.bookmarks, view.writable, pcColumns, prgInfo, ppStringsBuffer);
    }
    HRESULT STDMETHODCALLTYPE MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                                           DBORDINAL rgColumns[]) override {
        MethodEntry entry = Self().Enter();
        ColumnsView view;
        HRESULT hr = Self().Columns(view);
        if (FAILED(hr)) return hr;
        return MapColumnNames(*view.schema, view.bookmarks, cColumnIDs, rgColumnIDs, rgColumns);
    }

private:
    Owner& Self() { return static_cast<Owner&>(*this); }
};

template <class Owner>
class RowsetInfoImpl : public IRowsetInfo {
public:
    HRESULT STDMETHODCALLTYPE GetProperties(const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override {
        MethodEntry entry = Self().Enter();
        return Self().Properties().Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
    }
    // Only the bookmark column refers to a rowset: this one.
    HRESULT STDMETHODCALLTYPE GetReferencedRowset(DBORDINAL iOrdinal, REFIID riid,
                                                  IUnknown** ppReferencedRowset) override {
        if (!ppReferencedRowset) return E_INVALIDARG;
        *ppReferencedRowset = nullptr;
        MethodEntry entry = Self().Enter();
        ColumnsView view;
        HRESULT hr = Self().Columns(view);
        if (FAILED(hr)) return hr;
        if (iOrdinal > view.schema->columns.size()) return DB_E_BADORDINAL;
        if (iOrdinal != 0 || !view.bookmarks) return DB_E_NOTAREFERENCECOLUMN;
        return Self().QueryInterface(riid, reinterpret_cast<void**>(ppReferencedRowset));
    }
    HRESULT STDMETHODCALLTYPE GetSpecification(REFIID riid, IUnknown** ppCreator) override {
        if (!ppCreator) return E_INVALIDARG;
        *ppCreator = nullptr;
        MethodEntry entry = Self().Enter();
        return Self().Creator()->QueryInterface(riid, reinterpret_cast<void**>(ppCreator));
    }

private:
    Owner& Self() { return static_cast<Owner&>(*this); }
};

template <class Owner>
class ConvertTypeImpl : public IConvertType {
public:
    HRESULT STDMETHODCALLTYPE CanConvert(DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags) override {
        MethodEntry entry = static_cast<Owner&>(*this).Enter();
        return CanConvertBinding(Owner::kTakesParameters, wFromType, wToType, dwConvertFlags);
    }
};

}  // namespace orvsql
