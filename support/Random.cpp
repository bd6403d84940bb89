// Implementation pending: see Random.h.
