// Interpolating B-splines through fit points.
#include "engine/commands/spline_fit.h"

#include <algorithm>
#include <cmath>

namespace dvp {

namespace {

// The B-spline basis function N(i, p) at u (Cox–de Boor), with the last knot span closed so
// that u = 1 belongs to the last function.
double basis(const std::vector<double>& U, int i, int p, double u) {
    const int m = static_cast<int>(U.size()) - 1;
    if (p == 0) {
        if (U[i] <= u && u < U[i + 1])
            return 1;
        // u at the very end belongs to the last non-empty span.
        return u == U[static_cast<size_t>(m)] && U[i] < U[i + 1] && U[i + 1] == u ? 1 : 0;
    }
    double left = 0, right = 0;
    const double d1 = U[i + p] - U[i];
    if (d1 > 0)
        left = (u - U[i]) / d1 * basis(U, i, p - 1, u);
    const double d2 = U[i + p + 1] - U[i + 1];
    if (d2 > 0)
        right = (U[i + p + 1] - u) / d2 * basis(U, i + 1, p - 1, u);
    return left + right;
}

// Solves A·x = b for both coordinates by Gaussian elimination with partial pivoting.
bool solve(std::vector<std::vector<double>> A, std::vector<Point>& rhs) {
    const size_t n = A.size();
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs(A[r][c]) > std::abs(A[piv][c]))
                piv = r;
        if (std::abs(A[piv][c]) < 1e-14)
            return false;
        std::swap(A[c], A[piv]);
        std::swap(rhs[c], rhs[piv]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c || A[r][c] == 0)
                continue;
            const double f = A[r][c] / A[c][c];
            for (size_t k = c; k < n; ++k)
                A[r][k] -= f * A[c][k];
            rhs[r] = {rhs[r].x - f * rhs[c].x, rhs[r].y - f * rhs[c].y};
        }
    }
    for (size_t r = 0; r < n; ++r)
        rhs[r] = {rhs[r].x / A[r][r], rhs[r].y / A[r][r]};
    return true;
}

} // namespace

SplineGeom splineThrough(const std::vector<Point>& input) {
    std::vector<Point> q;
    for (Point p : input)
        if (q.empty() || distance(q.back(), p) > 1e-12)
            q.push_back(p);
    SplineGeom s;
    s.flags = 8; // planar
    s.fitPoints = q;
    if (q.size() < 2) {
        s.degree = 1;
        return s;
    }
    const int n = static_cast<int>(q.size()) - 1;
    const int p = std::min(3, n);
    s.degree = p;
    // Chord-length parameters.
    std::vector<double> u(q.size(), 0);
    double total = 0;
    for (int k = 1; k <= n; ++k)
        total += distance(q[k - 1], q[k]);
    for (int k = 1; k < n; ++k)
        u[k] = u[k - 1] + distance(q[k - 1], q[k]) / total;
    u[n] = 1;
    // Averaged knots, clamped at both ends.
    std::vector<double> U(static_cast<size_t>(n + p + 2), 0);
    for (int j = 0; j <= p; ++j)
        U[static_cast<size_t>(n + 1 + j)] = 1;
    for (int j = 1; j <= n - p; ++j) {
        double sum = 0;
        for (int i = j; i <= j + p - 1; ++i)
            sum += u[i];
        U[static_cast<size_t>(j + p)] = sum / p;
    }
    std::vector<std::vector<double>> A(q.size(), std::vector<double>(q.size(), 0));
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i)
            A[k][i] = basis(U, i, p, u[k]);
    std::vector<Point> ctrl = q;
    if (!solve(A, ctrl))
        ctrl = q;
    s.controlPoints = std::move(ctrl);
    s.knots = std::move(U);
    return s;
}

} // namespace dvp
