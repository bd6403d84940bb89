// Implementation pending: see RESDATFILE.h.
