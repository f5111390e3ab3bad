% A normal magic square of size n with some cells given (0: to find), for minizinc_compare.sh.
include "alldifferent.mzn";

int: n;
int: total = n * (n * n + 1) div 2;
array[1..n, 1..n] of 0..n * n: givens;
array[1..n, 1..n] of var 1..n * n: x;

constraint alldifferent([x[i, j] | i, j in 1..n]);
constraint forall(i, j in 1..n where givens[i, j] > 0)(x[i, j] = givens[i, j]);
constraint forall(i in 1..n)(sum(j in 1..n)(x[i, j]) = total);
constraint forall(j in 1..n)(sum(i in 1..n)(x[i, j]) = total);
constraint sum(i in 1..n)(x[i, i]) = total;
constraint sum(i in 1..n)(x[i, n + 1 - i]) = total;

solve satisfy;
output [show(x)];
