// Implementation pending: see Sound.h.
