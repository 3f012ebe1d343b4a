#pragma once

namespace quillnest {

struct AppContext;

// Proves that the database engine opens the template copy in the data folder as a catalog. On false the
// user has been told and the program must end.
bool ConnectDatabase(const AppContext& context);

} // namespace quillnest
