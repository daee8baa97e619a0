#include "engine/secure/secure_store.h"

#include "engine/secure/keychain_secure_store.h"

namespace quorvel::engine {

namespace {
SecureStore *g_store = nullptr;
}

SecureStore &SecureStore::instance()
{
    static KeychainSecureStore keychain;
    return g_store ? *g_store : keychain;
}

void SecureStore::setInstance(SecureStore *store)
{
    g_store = store;
}

} // namespace quorvel::engine
