// Implementation pending: see Paths.h.
