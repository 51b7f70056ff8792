! Formatted WRITE and READ of the benchmark's record layouts, for comparison.
! Usage: record_peer FILE RECORDS
! Prints one line per case: <case> <records per second>
program record_peer
  implicit none
  integer :: n, i, j, iy, im, id
  real :: v(13), r(13)
  real :: seed(13)
  integer(8) :: t0, t1, rate
  character(len=512) :: path
  character(len=32) :: arg
  real(8) :: sink

  call get_command_argument(1, path)
  call get_command_argument(2, arg)
  read (arg, *) n
  do j = 1, 13
    seed(j) = 10.0 ** (mod(j * 7, 11) - 5) * (1.0 + 0.37 * j)
    if (mod(j, 4) == 0) seed(j) = -seed(j)
  end do
  seed(5) = 0.0
  sink = 0.0d0

  ! 6E12.4
  open (10, file=trim(path), status='replace', form='formatted')
  call system_clock(t0, rate)
  do i = 1, n
    v(1:6) = seed(1:6) * (1.0 + 0.001 * mod(i, 997))
    write (10, '(6E12.4)') (v(j), j = 1, 6)
  end do
  close (10)
  call system_clock(t1)
  call report('write_6E12.4', n, t1 - t0, rate)
  open (10, file=trim(path), status='old', form='formatted')
  call system_clock(t0)
  do i = 1, n
    read (10, '(6E12.4)') (r(j), j = 1, 6)
    sink = sink + r(1)
  end do
  close (10)
  call system_clock(t1)
  call report('read_6E12.4', n, t1 - t0, rate)

  ! 13E12.4
  open (10, file=trim(path), status='replace', form='formatted')
  call system_clock(t0)
  do i = 1, n
    v(1:13) = seed(1:13) * (1.0 + 0.001 * mod(i, 997))
    write (10, '(13E12.4)') (v(j), j = 1, 13)
  end do
  close (10)
  call system_clock(t1)
  call report('write_13E12.4', n, t1 - t0, rate)
  open (10, file=trim(path), status='old', form='formatted')
  call system_clock(t0)
  do i = 1, n
    read (10, '(13E12.4)') (r(j), j = 1, 13)
    sink = sink + r(1)
  end do
  close (10)
  call system_clock(t1)
  call report('read_13E12.4', n, t1 - t0, rate)

  ! Daily series record
  open (10, file=trim(path), status='replace', form='formatted')
  call system_clock(t0)
  do i = 1, n
    v(1:11) = seed(1:11) * (1.0 + 0.001 * mod(i, 997))
    iy = 1901 + mod(i / 365, 60)
    im = 1 + mod(i / 31, 12)
    id = 1 + mod(i, 28)
    write (10, '(10X,I4,1X,I2,1X,I2,10X,11E14.4)') iy, im, id, (v(j), j = 1, 11)
  end do
  close (10)
  call system_clock(t1)
  call report('write_daily', n, t1 - t0, rate)
  open (10, file=trim(path), status='old', form='formatted')
  call system_clock(t0)
  do i = 1, n
    read (10, '(10X,I4,1X,I2,1X,I2,10X,11E14.4)') iy, im, id, (r(j), j = 1, 11)
    sink = sink + r(1) + iy
  end do
  close (10, status='delete')
  call system_clock(t1)
  call report('read_daily', n, t1 - t0, rate)
  if (sink == 12345.0d0) print *, sink

contains

  subroutine report(name, n, ticks, rate)
    character(len=*), intent(in) :: name
    integer, intent(in) :: n
    integer(8), intent(in) :: ticks, rate
    real(8) :: per_second
    per_second = real(n, 8) * real(rate, 8) / real(max(ticks, 1_8), 8)
    write (*, '(A,1X,F16.1)') name, per_second
  end subroutine report

end program record_peer
