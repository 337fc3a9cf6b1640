/* VQL Constants, Units & Significant Figures — data (CODATA 2018 recommended values; SI 2019 exact defining constants marked) */
