// Implementation pending: see Log.h.
