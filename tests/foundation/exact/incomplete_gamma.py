"""The regularised incomplete gamma integrals of huge shapes that special_test.cpp holds.

Run with a Python that has mpmath: python3 incomplete_gamma.py
Each line gives the tail, the shape A, the point X and the value to 17 significant digits. The
library's own routine gives up on shapes this large, so the sums are written out.
"""

from mpmath import mp, exp, log, loggamma, nstr

mp.dps = 40

# igam is P(A, X), the lower tail; igamc is Q(A, X) = 1 - P(A, X), the upper one.
CASES = [
    ("igam", 1000001, 963001),
    ("igamc", 1000001, 1037001),
    ("igam", 1.5e6, 1457000),
    ("igamc", 1.5e6, 1506000),
    ("igam", 1e8, 99800000),
    ("igamc", 1e8, 100010000),
    ("igamc", 1e8, 100350000),
]

EPSILON = mp.mpf(10) ** -(mp.dps + 5)


def lower(a, x):
    """P(a, x) = x^a e^-x / Gamma(a + 1) * sum over k of x^k / ((a + 1) ... (a + k))."""
    term = total = mp.mpf(1)
    k = 0
    while term > EPSILON * total:
        k += 1
        term *= x / (a + k)
        total += term
    return exp(a * log(x) - x - loggamma(a + 1)) * total


def upper(a, x):
    """Q(a, x) = x^a e^-x / Gamma(a) times Legendre's continued fraction, by Lentz's method."""
    tiny = mp.mpf(10) ** -300
    b = x + 1 - a
    c = 1 / tiny
    d = 1 / b
    h = d
    i = 0
    while True:
        i += 1
        an = -i * (i - a)
        b += 2
        d = an * d + b
        d = tiny if d == 0 else d
        c = b + an / c
        c = tiny if c == 0 else c
        d = 1 / d
        delta = d * c
        h *= delta
        if abs(delta - 1) < EPSILON:
            break
    return exp(a * log(x) - x - loggamma(a)) * h


for name, a, x in CASES:
    a, x = mp.mpf(a), mp.mpf(x)
    value = lower(a, x) if name == "igam" else upper(a, x)
    print(f"{name}\t{nstr(a, 10)}\t{nstr(x, 10)}\t{nstr(value, 17)}")
