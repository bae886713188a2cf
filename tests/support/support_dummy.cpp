// Keeps the support library non-empty before any agent helper exists.
