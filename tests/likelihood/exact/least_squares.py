"""The known values of continuous_test.cpp: likelihoods and estimates of the continuous models.

Run with a Python that has mpmath: python3 least_squares.py
It prints, test by test, each value that the test holds, as the double nearest to it.

Every value comes from dense generalised least squares on the tips' covariance matrix V, in
arithmetic of many digits, and not from the pass over the tree that the program makes:
- the tree and the data are read as the decimals they are written in, or, where the test says so,
  as the doubles that the program reads;
- a tip shorter than a thousandth of the shortest branch gets that length;
- V[i][j] is the depth of the last common ancestor of tips i and j, V[i][i] the depth of tip i;
- a transform gives every node a new depth: OU and delta a function of its depth, lambda its depth
  times lambda where it is not a tip; V is then built from the new depths;
- the contrast models (7 to 9) scale the transformed tree back to its former total length, and
  their likelihood is then that of the same fit by least squares on it. Their covariance (model 8)
  divides by the number of contrasts, n - 1, where least squares divides by n.
"""

from mpmath import mp, mpf, matrix, log, exp, expm1, sqrt, pi


def parse_tree(text):
    """Nodes of a tree string as (parent, length, tip number or None), the root first."""
    nodes, stack, current, position = [], [], None, 0
    while position < len(text):
        end = position + 1
        if text[position] == "(":
            nodes.append([stack[-1] if stack else None, None, None])
            stack.append(len(nodes) - 1)
        elif text[position] == ")":
            current = stack.pop()
        elif text[position] == ":":
            while end < len(text) and text[end] not in ",)":
                end += 1
            nodes[current][1] = text[position + 1 : end]
        elif text[position] != ",":
            while text[end] not in ":,)":
                end += 1
            nodes.append([stack[-1], None, int(text[position:end])])
            current = len(nodes) - 1
        position = end
    return nodes


def number(text, as_double):
    return mpf(float(text)) if as_double else mpf(text)


class TREE:
    def __init__(self, text, as_double):
        nodes = parse_tree(text)
        self.parent = [parent for parent, _, _ in nodes]
        self.tip = [tip for _, _, tip in nodes]
        self.length = [mpf(0)] + [number(length, as_double) for _, length, _ in nodes[1:]]
        shortest = min([x for x in self.length[1:] if x > 0] + [mpf(100000)])
        floor = mpf("0.001") * shortest
        for i, tip in enumerate(self.tip):
            if tip is not None and i:
                self.length[i] = max(self.length[i], floor)
        self.depth = [mpf(0)] * len(nodes)
        for i in range(1, len(nodes)):
            self.depth[i] = self.depth[self.parent[i]] + self.length[i]
        self.tips = sorted((tip, i) for i, tip in enumerate(self.tip) if tip is not None)

    def ancestors(self, node):
        path = []
        while node is not None:
            path.append(node)
            node = self.parent[node]
        return path

    def v(self, depth):
        """V from node depths, tips in the order of their numbers, which is that of the data."""
        n = len(self.tips)
        V = matrix(n, n)
        for a, (_, i) in enumerate(self.tips):
            above = set(self.ancestors(i))
            for b, (_, j) in enumerate(self.tips):
                node = j
                while node not in above:
                    node = self.parent[node]
                V[a, b] = depth[node]
        return V

    def total(self, depth):
        return sum(depth[i] - depth[self.parent[i]] for i in range(1, len(depth)))


def ou_depth(t, alpha, T):
    return -expm1(-2 * alpha * t) * exp(-2 * alpha * (T - t)) / (2 * alpha)


def transformed_depths(tree, commands, contrasts, as_double):
    """Each node's depth after the fixed transforms of the commands, in the program's order."""
    fixed = dict(c.split() for c in commands.split(";") if c.strip())
    depth = list(tree.depth)
    T = max(depth[i] for _, i in tree.tips)  # OU's time, the depth of the deepest tip
    for name in ("ou", "delta", "lambda"):
        if name not in fixed:
            continue
        value = number(fixed[name], as_double)
        new = [mpf(0)] * len(depth)
        for i in range(1, len(depth)):
            if name == "ou":
                new[i] = ou_depth(depth[i], value, T)
            elif name == "delta":
                new[i] = depth[i] ** value
            else:
                new[i] = depth[i] if tree.tip[i] is not None else depth[i] * value
        if contrasts:
            scale = tree.total(depth) / tree.total(new)
            new = [x * scale for x in new]
        depth = new
    return depth


def read_data(text, as_double):
    rows = [line.split() for line in text.strip().split("\n")]
    return [[number(x, as_double) for x in row[1:]] for row in rows]


def gls(V, X, y):
    """Coefficients b of y on the columns of X, with V^-1 as weights."""
    Vi = V**-1
    XtVi = X.T * Vi
    return (XtVi * X) ** -1 * (XtVi * y)


def column(data, site):
    return matrix([row[site] for row in data])


def residuals(V, X, data, sites):
    return [column(data, s) - X * gls(V, X, column(data, s)) for s in sites]


def joint_lh(V, R, divisor):
    """The log-likelihood of residual columns R under Sigma kron V, Sigma = R' V^-1 R / divisor."""
    n, S = V.rows, len(R)
    Vi = V**-1
    Sigma = matrix(S, S)
    for a in range(S):
        for b in range(S):
            Sigma[a, b] = (R[a].T * Vi * R[b])[0] / divisor
    Si = Sigma**-1
    Q = sum(Si[a, b] * (R[a].T * Vi * R[b])[0] for a in range(S) for b in range(S))
    lh = -(n * S * log(2 * pi) + S * log(mp.det(V)) + n * log(mp.det(Sigma)) + Q) / 2
    return lh, Sigma


class FIT:
    """One model on one sample under one line of commands, as in the test. The models are those
    of the program: randwalk 4, directional 5, regression 6, contrast 7, contrast_correl 8 and
    contrast_reg 9."""

    def __init__(self, model, tree_text, data_text, commands="", as_double=False):
        tree = TREE(tree_text, as_double)
        data = read_data(data_text, as_double)
        contrasts = model in ("contrast", "contrast_correl", "contrast_reg")
        V = tree.v(transformed_depths(tree, commands, contrasts, as_double))
        n = V.rows
        if model in ("randwalk", "directional", "contrast", "contrast_correl"):
            X = matrix([1] * n)
            if model == "directional":  # a trend in the depth of each tip
                X = matrix([[1, V[i, i]] for i in range(n)])
            sites = range(len(data[0]))
            self.coefficients = [gls(V, X, column(data, s)) for s in sites]
            R = residuals(V, X, data, sites)
            if model == "contrast":  # each trait on its own
                self.lh = sum(joint_lh(V, [r], n)[0] for r in R)
            else:
                self.lh, self.sigma = joint_lh(V, R, n - 1 if model == "contrast_correl" else n)
        else:  # a regression: the first trait on the others
            X = matrix([[1] + row[1:] for row in data])
            y = column(data, 0)
            b = gls(V, X, y)
            self.coefficients = b
            self.lh, sigma = joint_lh(V, [y - X * b], n)
            self.variance = sigma[0, 0]
            self.sse = n * self.variance
            covariance = (X.T * V**-1 * X) ** -1 * self.variance
            self.errors = [sqrt(covariance[k, k]) for k in range(covariance.rows)]


def show(what, value):
    print(f"  {what}: {float(value)!r}")


def keeps_the_slopes_where_ou_makes_some_variances_tiny():
    tree = "(1:0.3,((2:1.2,3:0.9):2.1,((4:0.4,5:2.2):1,(6:0.05,7:1.5,8:2.6):0.8):1.6):0.5)"
    data = (
        "A 1.2 0.3 -1.1\nB 0.4 1.7 0.2\nC -0.8 0.9 1.4\nD 2.1 -0.6 0.5\n"
        "E 0.3 0.2 -0.9\nF -1.5 1.1 0.8\nG 0.9 -1.3 2.2\nH 1.7 0.6 -0.4\n"
    )
    mp.dps = 80
    print("KeepsTheSlopesWhereOUMakesSomeVariancesTiny")
    show("regression, ou 5: Lh", FIT("regression", tree, data, "ou 5").lh)
    fit = FIT("regression", tree, data, "ou 10")
    show("regression, ou 10: Lh", fit.lh)
    for k, value in enumerate(fit.coefficients):
        show(f"regression, ou 10: {'Alpha' if k == 0 else f'Beta[{k - 1}]'}", value)


def keeps_sigma_and_the_fit_where_ou_makes_contrasts_of_vast_weight():
    tree = (
        "(8:2.351159,(1:0.109958,(((5:0.453281,((7:0.417204,9:1.060109):1.537829,10:0.264493):"
        "0.404502):0.372197,2:1.275180):0.749251,((6:0.502332,3:1.503401):0.371763,4:0.767444):"
        "1.367098):0.836053):1.940059)"
    )
    data = (
        "A -0.705712 0.059520 -0.701174\nB 1.383274 1.099177 1.887445\n"
        "C -0.250347 2.187252 -0.918304\nD 2.338102 -0.321875 -1.140070\n"
        "E -1.442789 -0.161559 -0.735902\nF -0.453794 0.313723 1.155861\n"
        "G 1.279405 -0.561738 1.649151\nH 0.845190 -0.328593 -2.157880\n"
        "I 0.594818 1.541905 1.356741\nJ 0.524971 -0.103687 0.709373\n"
    )
    mp.dps = 400
    print("KeepsSigmaAndTheFitWhereOUMakesContrastsOfVastWeight")
    for model in ("randwalk", "directional", "regression"):
        for commands in ("ou 12", "ou 30"):
            show(f"{model}, {commands}: Lh", FIT(model, tree, data, commands).lh)
    fit = FIT("regression", tree, data, "ou 12")
    show("regression, ou 12: Var", fit.variance)
    show("regression, ou 12: SSE", fit.sse)
    for k, value in enumerate(fit.errors):
        show(f"regression, ou 12: standard error {k}", value)


def a_short_branch_deep_in_the_tree_keeps_its_length():
    tree = "(((1:0,2:0):12.4,(3:20.7,7:20.7):0.000001):31.2,(4:40.5,(5:10.3,6:10.3):30.2):3.6)"
    data = "A 1 2\nB 1.3 1.7\nC 0.3 1.1\nD -0.5 0.9\nE 2.2 -1\nF 0.1 0.4\nG 0.7 0.2\n"
    mp.dps = 50
    print("AShortBranchDeepInTheTreeKeepsItsLength")
    for model, commands in [
        ("randwalk", ""),
        ("randwalk", "delta 1.5"),
        ("randwalk", "ou 0.2"),
        ("randwalk", "lambda 0.5"),
        ("regression", "ou 0.02"),
        ("contrast", "delta 1.5"),
        ("contrast_reg", "ou 0.2"),
    ]:
        show(f"{model}, {commands or 'no transform'}: Lh", FIT(model, tree, data, commands).lh)


def delta_after_ou_keeps_the_depths_that_ou_takes_below_the_smallest_double():
    tree = "((1:10,2:10):90,(3:80,(4:0,5:0):0.000001):19.999999)"
    data = "A 1.0 0.3\nB 2.5 1.1\nC -0.5 0.2\nD 0.7 -0.4\nE 0.9 0.5\n"
    mp.dps = 60
    print("DeltaAfterOUKeepsTheDepthsThatOUTakesBelowTheSmallestDouble")
    for model, commands in [
        ("randwalk", "ou 5; delta 0.001"),
        ("contrast", "ou 5; delta 0.001"),
        ("contrast_correl", "ou 5; delta 0.001"),
        ("randwalk", "ou 5; delta 0.00001"),
        ("randwalk", "ou 0.2; delta 0.5"),
    ]:
        show(f"{model}, {commands}: Lh", FIT(model, tree, data, commands).lh)
    negative = "((1:10,2:10):90,(3:80,(4:0,5:0):-0.000001):20.000001)"
    show("randwalk, a negative length, ou 0.2; delta 0.5: Lh",
         FIT("randwalk", negative, data, "ou 0.2; delta 0.5").lh)
    data = "A 1.0\nB 2.5\nC -0.5\nD 0.7\nE 0.9\n"
    fit = FIT("directional", tree, data, "ou 5; delta 0.001")
    show("directional, ou 5; delta 0.001: Lh", fit.lh)


def keeps_the_error_of_the_intercept_beside_nearly_equal_predictors():
    tree = "((1:1,2:2):0.5,(3:0.25,(4:1,5:0.6):0.4):1.5,(6:0.8,(7:0.3,8:0.9):0.7):1)"
    data = (
        "A 1.3 1001.2 1001.200013\nB 2.1 1003.5 1003.499991\nC -0.4 999.1 999.100006\n"
        "D 0.8 1000.7 1000.699987\nE 1.9 1002.3 1002.300009\nF 0.2 998.8 998.799996\n"
        "G -1.1 997.6 997.600012\nH 0.6 1000.1 1000.099992\n"
    )
    mp.dps = 60
    print("KeepsTheErrorOfTheInterceptBesideNearlyEqualPredictors")
    fit = FIT("regression", tree, data, as_double=True)
    for k, value in enumerate(fit.errors):
        show(f"regression: standard error {k}", value)


def a_joint_value_keeps_the_digits_of_the_value_that_weighs_more():
    polytomy = "(1:1000,2:0.000000001,3:0.000000001,4:0.5)"
    data = "A 5000 1\nB 1 2\nC 1.000001 2.5\nD 1.3 0.4\n"
    mp.dps = 50
    print("AJointValueKeepsTheDigitsOfTheValueThatWeighsMore")
    for model in ("randwalk", "contrast_correl"):
        show(f"{model}: Sigma[0][1]", FIT(model, polytomy, data, as_double=True).sigma[0, 1])
    shallow = "(3:35.939,4:0.0000000167824,(1:0,2:0.0000000204112):0.0000000145591)"
    data = "A -1.249 0.5818\nB -0.3026 1.6828\nC -0.226 -1.1454\nD -0.1503 0.7541\n"
    fit = FIT("directional", shallow, data, "delta 1.5", as_double=True)
    for site, b in enumerate(fit.coefficients):
        show(f"directional, delta 1.5: Beta[{site}]", b[1])


keeps_the_slopes_where_ou_makes_some_variances_tiny()
keeps_sigma_and_the_fit_where_ou_makes_contrasts_of_vast_weight()
a_short_branch_deep_in_the_tree_keeps_its_length()
delta_after_ou_keeps_the_depths_that_ou_takes_below_the_smallest_double()
a_joint_value_keeps_the_digits_of_the_value_that_weighs_more()
keeps_the_error_of_the_intercept_beside_nearly_equal_predictors()
