#pragma once
// The database library's functions that the object store calls,
// loaded on first use (see lazy_library.h): include this header in
// place of the library's own.

#include <sqlite3.h>

#include "platform/foundation/lazy_library.h"

SENVOLA_LAZY_LIBRARY(sqliteLibrary, "libsqlite3.so.0")

SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_bind_blob)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_bind_int64)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_bind_null)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_bind_text)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_clear_bindings)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_close)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_column_blob)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_column_bytes)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_column_int64)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_column_text)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_column_type)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_errmsg)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_exec)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_finalize)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_open_v2)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_prepare_v2)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_reset)
SENVOLA_LAZY_FUNCTION(sqliteLibrary, sqlite3_step)

#define sqlite3_bind_blob(...) ::senvola_lazy::sqlite3_bind_blob()(__VA_ARGS__)
#define sqlite3_bind_int64(...) ::senvola_lazy::sqlite3_bind_int64()(__VA_ARGS__)
#define sqlite3_bind_null(...) ::senvola_lazy::sqlite3_bind_null()(__VA_ARGS__)
#define sqlite3_bind_text(...) ::senvola_lazy::sqlite3_bind_text()(__VA_ARGS__)
#define sqlite3_clear_bindings(...) ::senvola_lazy::sqlite3_clear_bindings()(__VA_ARGS__)
#define sqlite3_close(...) ::senvola_lazy::sqlite3_close()(__VA_ARGS__)
#define sqlite3_column_blob(...) ::senvola_lazy::sqlite3_column_blob()(__VA_ARGS__)
#define sqlite3_column_bytes(...) ::senvola_lazy::sqlite3_column_bytes()(__VA_ARGS__)
#define sqlite3_column_int64(...) ::senvola_lazy::sqlite3_column_int64()(__VA_ARGS__)
#define sqlite3_column_text(...) ::senvola_lazy::sqlite3_column_text()(__VA_ARGS__)
#define sqlite3_column_type(...) ::senvola_lazy::sqlite3_column_type()(__VA_ARGS__)
#define sqlite3_errmsg(...) ::senvola_lazy::sqlite3_errmsg()(__VA_ARGS__)
#define sqlite3_exec(...) ::senvola_lazy::sqlite3_exec()(__VA_ARGS__)
#define sqlite3_finalize(...) ::senvola_lazy::sqlite3_finalize()(__VA_ARGS__)
#define sqlite3_open_v2(...) ::senvola_lazy::sqlite3_open_v2()(__VA_ARGS__)
#define sqlite3_prepare_v2(...) ::senvola_lazy::sqlite3_prepare_v2()(__VA_ARGS__)
#define sqlite3_reset(...) ::senvola_lazy::sqlite3_reset()(__VA_ARGS__)
#define sqlite3_step(...) ::senvola_lazy::sqlite3_step()(__VA_ARGS__)
