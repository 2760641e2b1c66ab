# The compiler cache the builds of the scripts share; sourced from the top of the checkout.
export CCACHE_DIR=${CCACHE_DIR:-/var/cache/nimbrel-ccache}
# Paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# Debug information names the folder it was built in; another clone reuses it all the same.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# A miss costs no extra run of the preprocessor: the compiler's own list of included
# files (-MD) keys the cache.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
